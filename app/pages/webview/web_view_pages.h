#pragma once
// Registers the web view screen as the page of its route (ViewRegistry).

namespace WebViewPages {
// "WebViewScreen" shows WebViewScreenWidget from now on.
void install();
} // namespace WebViewPages
