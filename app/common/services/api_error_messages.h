#pragma once
// The texts the API client puts into reply maps made from errors. Screens
// show the same default message for failures of their own.

#include <QString>

namespace Utils {
// "No internet connection" while offline, "An error occurred, please try again" otherwise.
QString getDefaultDioExceptionErrorMessage();
// The text holds markup: a "<" followed, after anything but ">", by ">".
bool isHTML(const QString &text);
} // namespace Utils
