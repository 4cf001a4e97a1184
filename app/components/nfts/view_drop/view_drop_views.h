#pragma once
// Registers the drop pages' sheets and blocks under their names
// (ViewRegistry): the buy and mint sheet, the claim sheet, the private access
// password sheet and the mint-new-drop button; and, until the token trading
// screens register their own, a top-up sheet of the same name that offers
// the buy screen. The root object calls it once at start.

namespace ViewDropViews {
void install();
}
