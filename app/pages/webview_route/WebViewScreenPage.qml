import Ondrix.WebView

// The route "WebViewScreen" as the router makes it. The screen is the web
// view module's: importing it here loads the module, and the web engine with
// it, when the route is first shown. The route's properties (title, url) are
// the screen's own.
WebViewScreenWidget {}
