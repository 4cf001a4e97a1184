#pragma once
// Product strings of the program, shown by the application (about, version text).

namespace ProductInfo {
inline constexpr const char *kVersion = ONDRIX_VERSION_TEXT;   // "1.1.6+143"
inline constexpr const char *kProductName = "ondrixapp";
inline constexpr const char *kInternalName = "ondrixapp";
inline constexpr const char *kFileDescription = "ondrixapp";
inline constexpr const char *kCompanyName = "Ondrix";
inline constexpr const char *kWindowTitle = "Ondrix";
// The name the running instance is known by (window class and title on Windows).
inline constexpr const char *kWindowClass = "FF_RUNNER_WIN32_WINDOW";
} // namespace ProductInfo
