#pragma once
// Icons are glyphs of the bundled icon fonts, named "ri-..." (Remix Icon),
// "ion-..." (Ionicons) and "material-..." (Material Icons). Views draw them with
// FFIcon; the catalogue holds the glyphs the interface uses.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

struct IconGlyph {
    QString family;
    char32_t codePoint = 0;
    // The glyph as text to draw in `family`.
    QString text() const;
};

class Icons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr const char *kRemixFamily = "remixicon";
    static constexpr const char *kIoniconsFamily = "Ionicons";
    static constexpr const char *kMaterialFamily = "Material Icons";

    // One instance for every engine of the process.
    static Icons &instance();
    static Icons *create(QQmlEngine *, QJSEngine *);

    static std::optional<IconGlyph> lookup(const QString &name);
    static QStringList names();

    // Empty for an unknown name.
    Q_INVOKABLE QString glyph(const QString &name) const;
    Q_INVOKABLE QString family(const QString &name) const;
    Q_INVOKABLE bool has(const QString &name) const { return lookup(name).has_value(); }

private:
    explicit Icons(QObject *parent = nullptr);
};
