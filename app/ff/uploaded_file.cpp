/*
 * Turns a file record into JSON text and back, and gives it a display text and a hash. Writing
 * goes through small helpers that map an absent member to JSON null. Reading checks the members
 * one after another and stops at the first of a wrong kind, so a caller gets a whole file or none.
 * A round trip is not exact for absent members: a null name comes back as "" and null bytes as an
 * empty buffer.
 */
#include "ff/uploaded_file.h"

#include "ff/nav/serialization_util.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace {

QString optionalRealText(const std::optional<double> &value)
{
    return value ? realText(*value) : QStringLiteral("null");
}

// Absent becomes an explicit null, so the written object has the same five members for every file.
QJsonValue optionalJson(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue optionalJson(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// An absent or null member succeeds and leaves `out` untouched, which in deserialize() means it
// stays empty. `error` may be null.
bool readOptionalReal(const QJsonObject &object, const QString &key, std::optional<double> &out, QString *error)
{
    const QJsonValue v = object.value(key);
    if (v.isUndefined() || v.isNull())
        return true;
    // Numbers are not read out of strings: "12" in quotes fails here.
    if (!v.isDouble()) {
        if (error)
            *error = key + QStringLiteral(" is not a number");
        return false;
    }
    out = v.toDouble();
    return true;
}

} // namespace

QString FFUploadedFile::serialize() const
{
    // Stays null only for absent bytes; an empty buffer is written as [].
    QJsonValue bytesJson(QJsonValue::Null);
    if (bytes) {
        QJsonArray list;
        // Plain char may be signed, so the byte 0xFF could otherwise be written as -1 instead of
        // 255.
        for (char c : *bytes)
            list.append(int(static_cast<unsigned char>(c)));
        bytesJson = list;
    }
    // Written by hand: the members keep their order.
    return QStringLiteral("{\"name\":") + jsonText(optionalJson(name)) + QStringLiteral(",\"bytes\":")
        + jsonText(bytesJson) + QStringLiteral(",\"height\":") + jsonText(optionalJson(height))
        + QStringLiteral(",\"width\":") + jsonText(optionalJson(width)) + QStringLiteral(",\"blurHash\":")
        + jsonText(optionalJson(blurHash)) + QStringLiteral("}");
}

std::optional<FFUploadedFile> FFUploadedFile::deserialize(const QString &text, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    // Valid JSON with an array at the top fails here too, with the same message as broken text.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    const QJsonObject object = doc.object();
    FFUploadedFile file;

    const QJsonValue nameValue = object.value(QStringLiteral("name"));
    if (nameValue.isString())
        file.name = nameValue.toString();
    else if (nameValue.isUndefined() || nameValue.isNull())
        file.name = QString();
    else {
        if (error)
            *error = QStringLiteral("name is not a text");
        return std::nullopt;
    }

    const QJsonValue bytesValue = object.value(QStringLiteral("bytes"));
    QByteArray buffer;
    if (bytesValue.isArray()) {
        const QJsonArray list = bytesValue.toArray();
        buffer.reserve(list.size());
        for (const QJsonValue &b : list) {
            // Only whole numbers from 0 to 255 pass: 256, -1, 3.5 and "7" each reject the whole
            // text.
            const double d = b.toDouble(-1);
            if (!b.isDouble() || d < 0 || d > 255 || std::floor(d) != d) {
                if (error)
                    *error = QStringLiteral("bytes holds a value that is not a byte");
                return std::nullopt;
            }
            buffer.append(char(static_cast<unsigned char>(d)));
        }
    } else if (!bytesValue.isUndefined() && !bytesValue.isNull()) {
        if (error)
            *error = QStringLiteral("bytes is not a list");
        return std::nullopt;
    }
    // Set even when the member was absent or null, so a file read here has a buffer, perhaps an
    // empty one.
    file.bytes = buffer;

    // Height is read first; if it fails, width is not looked at and the error names height.
    if (!readOptionalReal(object, QStringLiteral("height"), file.height, error)
        || !readOptionalReal(object, QStringLiteral("width"), file.width, error))
        return std::nullopt;

    const QJsonValue hashValue = object.value(QStringLiteral("blurHash"));
    if (hashValue.isString())
        file.blurHash = hashValue.toString();
    else if (!hashValue.isUndefined() && !hashValue.isNull()) {
        if (error)
            *error = QStringLiteral("blurHash is not a text");
        return std::nullopt;
    }
    return file;
}

// Gives the byte count, not the content, so the text stays short for large files.
QString FFUploadedFile::toString() const
{
    return QStringLiteral("FFUploadedFile(name: ") + name.value_or(QStringLiteral("null"))
        + QStringLiteral(", bytes: ") + (bytes ? QString::number(bytes->size()) : QStringLiteral("null"))
        + QStringLiteral(", height: ") + optionalRealText(height) + QStringLiteral(", width: ")
        + optionalRealText(width) + QStringLiteral(", blurHash: ") + blurHash.value_or(QStringLiteral("null"))
        + QStringLiteral(",)");
}

// Absent members hash like empty or zero ones. Such files may share a hash but still differ under
// operator==, while equal files hash alike, as a hash container needs.
size_t qHash(const FFUploadedFile &value, size_t seed) noexcept
{
    return qHashMulti(seed, value.name.value_or(QString()), value.bytes.value_or(QByteArray()),
                      value.height.value_or(0.0), value.width.value_or(0.0), value.blurHash.value_or(QString()));
}
