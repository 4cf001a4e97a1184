#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

// One part of a multipart/form-data body, or one field of an urlencoded body.
struct MultipartPart
{
    QByteArray name;
    QByteArray fileName;    // null unless the part's disposition carried a filename parameter
    QByteArray contentType; // the part's own Content-Type, empty when it sent none
    QByteArray data;
    QList<QPair<QByteArray, QByteArray>> headers; // the part's headers as sent, in order

    // True when the part named a file, even an empty file name.
    bool isFile() const { return !fileName.isNull(); }
};
Q_DECLARE_METATYPE(MultipartPart)

// Parsers for the bodies and query strings that clients send.
namespace FormParsing {

// A parameter of a header value such as `form-data; name="a"` or
// `multipart/form-data; boundary=xyz`; name compared case-insensitively,
// quotes and backslash escapes removed. Null when absent.
QByteArray headerParameter(const QByteArray &headerValue, const QByteArray &name);

// The media type of a Content-Type value, lower-cased, without parameters.
QByteArray mediaType(const QByteArray &contentType);

// Parts of a multipart body in order. Tolerates bare LF line ends and a preamble.
// `complete` tells whether the closing delimiter was found; the parts read
// before a fault are returned either way.
QList<MultipartPart> parseMultipart(const QByteArray &body, const QByteArray &boundary,
                                    bool *complete = nullptr);

// name=value pairs split on "&", "+" read as a space, %XX decoded as UTF-8,
// repeated names and order kept. A bare name has a null value, "name=" an empty one.
QList<QPair<QString, QString>> parseUrlEncoded(const QByteArray &encoded);

// One query component: "+" is a space, then %XX decoded as UTF-8.
QString decodeComponent(const QByteArray &component);

// Fields of a body by its Content-Type: multipart parts, or urlencoded pairs
// as parts without file name. Other bodies give no fields.
QList<MultipartPart> parseFormBody(const QByteArray &contentType, const QByteArray &body);

} // namespace FormParsing
