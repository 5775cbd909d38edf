#pragma once

/** The program's name and version as the user sees them. */
inline const char* const ApplicationName = "Corvane Telvo";
inline const char* const ApplicationVersion = "2.0.0";

/** The maker's web site, opened from the Help menu. */
inline const char* const MakerWebSite = "https://www.ambrel-audio.com/";
