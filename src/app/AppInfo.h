#pragma once

/** The program's name and version as the user sees them. */
inline const char* const ApplicationName = "Corvane Telvo";
inline const char* const ApplicationVersion = "2.0.0";
