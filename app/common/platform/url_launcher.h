#pragma once
// The system's handler for addresses (mail and telephone links, web
// addresses), reached through the host's url_launcher service.

#include <QCoroTask>
#include <QString>

// Hands the address to the system's handler. Only http, https, mailto and tel
// are handed over; anything else (file:, javascript:, other programs' schemes)
// is refused. True only when the launcher took the address.
QCoro::Task<bool> launchURLOnExternalApplication(QString url);
