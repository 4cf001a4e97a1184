#pragma once
// A picked or uploaded file as route parameters carry it.

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class FFUploadedFile {
    Q_GADGET
    QML_VALUE_TYPE(ffUploadedFile)

public:
    std::optional<QString> name;
    std::optional<QByteArray> bytes;
    std::optional<double> height;
    std::optional<double> width;
    std::optional<QString> blurHash;

    // JSON text {"name","bytes","height","width","blurHash"}, bytes as a list
    // of numbers, absent members as null.
    QString serialize() const;
    // Missing name reads "", missing bytes an empty buffer, the rest absent.
    // Text that is not such an object gives no file, with `error` set.
    static std::optional<FFUploadedFile> deserialize(const QString &text, QString *error = nullptr);

    // "FFUploadedFile(name: a.png, bytes: 3, height: null, width: null, blurHash: null,)"
    Q_INVOKABLE QString toString() const;

    friend bool operator==(const FFUploadedFile &a, const FFUploadedFile &b)
    {
        return a.name == b.name && a.bytes == b.bytes && a.height == b.height && a.width == b.width
            && a.blurHash == b.blurHash;
    }
    friend bool operator!=(const FFUploadedFile &a, const FFUploadedFile &b) { return !(a == b); }
};

size_t qHash(const FFUploadedFile &value, size_t seed = 0) noexcept;

Q_DECLARE_METATYPE(FFUploadedFile)
