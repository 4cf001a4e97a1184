#pragma once
// How many requests of APIService's four operations (get, post, put, delete)
// are under way: from their call until their reply is handed back, the read
// of the session's token before the exchange included, when a request has no
// network reply yet. Waits that need the client idle read it.

namespace ApiRequestsUnderWay {

int count();

} // namespace ApiRequestsUnderWay
