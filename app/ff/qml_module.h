#pragma once
// The QML modules of the application, one per area: the views and QML types
// of an area belong to its module. C++ that makes a view from a type name
// names the module here, so a change of module touches this file only. (The
// web views' module, loaded on demand, is WebViewModule::kUri.)

namespace QmlModule {
inline constexpr const char *kKit = "Ondrix.Kit";
inline constexpr const char *kCommon = "Ondrix.Common";
inline constexpr const char *kComponents = "Ondrix.Components";
inline constexpr const char *kPagesOnboarding = "Ondrix.Pages.Onboarding";
inline constexpr const char *kPagesLibrary = "Ondrix.Pages.Library";
inline constexpr const char *kPagesPlayQueueScreen = "Ondrix.Pages.PlayQueueScreen";
inline constexpr const char *kPagesShared = "Ondrix.Pages.Shared";
inline constexpr const char *kPagesDiscover = "Ondrix.Pages.Discover";
inline constexpr const char *kPagesHome = "Ondrix.Pages.Home";
inline constexpr const char *kPagesNfts = "Ondrix.Pages.Nfts";
inline constexpr const char *kPagesVideoPlayerScreen = "Ondrix.Pages.VideoPlayerScreen";
inline constexpr const char *kPagesVisualizerScreen = "Ondrix.Pages.VisualizerScreen";
inline constexpr const char *kPagesWallet = "Ondrix.Pages.Wallet";
inline constexpr const char *kPagesFanMail = "Ondrix.Pages.FanMail";
inline constexpr const char *kPagesBuySell = "Ondrix.Pages.BuySell";
inline constexpr const char *kPagesProfile = "Ondrix.Pages.Profile";
inline constexpr const char *kPagesSettings = "Ondrix.Pages.Settings";
inline constexpr const char *kMain = "Ondrix.Main";
inline constexpr int kMajorVersion = 1;
inline constexpr int kMinorVersion = 0;
} // namespace QmlModule
