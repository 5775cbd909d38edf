#include "SafeXml.h"

namespace
{
/** The character after the first occurrence of terminator from text on, or null. */
const char* skipPast (const char* text, const char* terminator)
{
    if (const char* found = std::strstr (text, terminator))
        return found + std::strlen (terminator);

    return nullptr;
}

/** Counts open elements the way the parser would meet them, erring on the deep side: quoted
    attribute values are skipped, comments, CDATA and processing instructions do not count. */
bool nestsDeeperThan (const char* text, int maxDepth)
{
    int depth = 0;

    for (const char* p = text; p != nullptr && *p != 0;)
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        if (std::strncmp (p, "<!--", 4) == 0)
            p = skipPast (p + 4, "-->");
        else if (std::strncmp (p, "<![CDATA[", 9) == 0)
            p = skipPast (p + 9, "]]>");
        else if (p[1] == '?' || p[1] == '!')
            p = skipPast (p + 2, ">");
        else if (p[1] == '/')
        {
            depth = juce::jmax (0, depth - 1);
            p = skipPast (p + 2, ">");
        }
        else
        {
            char quote = 0;
            const char* q = p + 1;

            for (; *q != 0; ++q)
            {
                if (quote != 0)
                {
                    if (*q == quote)
                        quote = 0;
                }
                else if (*q == '"' || *q == '\'')
                    quote = *q;
                else if (*q == '>')
                    break;
            }

            if (*q == 0)
                return false; // the parser stops at an unterminated tag

            if (q[-1] != '/' && ++depth > maxDepth)
                return true;

            p = q + 1;
        }
    }

    return false;
}
} // namespace

std::unique_ptr<juce::XmlElement> SafeXml::parse (const juce::String& text, int maxDepth)
{
    if (text.containsIgnoreCase ("<!DOCTYPE") || nestsDeeperThan (text.toRawUTF8(), maxDepth))
        return nullptr;

    // Parsed from text, the document has no source from which external entities could load.
    juce::XmlDocument document (text);
    return document.getDocumentElement();
}

juce::int64 SafeXml::getIntAttribute (const juce::XmlElement& element, juce::StringRef name)
{
    constexpr juce::uint64 saturation = (juce::uint64) 1 << 62;

    auto p = element.getStringAttribute (name).getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    juce::uint64 value = 0;

    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        value = value >= saturation / 10 ? saturation : value * 10 + (juce::uint64) (c - '0');

    return negative ? -(juce::int64) value : (juce::int64) value;
}

juce::XmlElement* SafeXml::getFirstChild (const juce::XmlElement& element, juce::StringRef tag)
{
    for (auto* child : element.getChildIterator())
        if (child->getTagName() == tag)
            return child;

    return nullptr;
}
