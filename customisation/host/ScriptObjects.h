#pragma once

#include <QBitArray>
#include <QByteArray>
#include <QObject>
#include <QStringList>

#include "customisation/host/ScriptImportSupport.h"

// Native objects behind the script classes the host defines itself.
namespace talvo::scripthost {

// A component a script created with TComponent.Create.
class ScriptComponent : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int tag = 0;
};

// TStrings / TStringList.
class ScriptStrings final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QStringList lines;
    bool sorted = false;
    bool caseSensitive = false;

    int add(const QString &s);
    void insert(int index, const QString &s);
    void remove(int index);
    void checkIndex(int index) const;
    int indexOf(const QString &s) const;
    int indexOfName(const QString &name) const;
    QString nameAt(int index) const;
    QString value(const QString &name) const;
    void setValue(const QString &name, const QString &value);
    void sort();
    QString text() const;
    void setText(const QString &text);
    QString commaText() const;
    void setCommaText(const QString &text);
    void assign(const QStringList &source);
    void loadFromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;

signals:
    void changed();

private:
    void touched();
};

// TMemoryStream: bytes with a position.
class ScriptMemoryStream final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QByteArray data;
    qint64 position = 0;
};

class ScriptBits final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QBitArray bits;
};

// Records a new script-created object with the running host: one owned by
// the host itself lives as long as the host, any other until the run ends
// unless the script frees it first. Returns the instance for the engine.
void *adoptCreated(CallContext &ctx, QObject *object, QObject *owner);

// Objects the program hands in may not be changed where only the script's own may.
inline constexpr char kScriptCreated[] = "talvoScriptCreated";
// The owner a script gave when it created a component.
inline constexpr char kScriptOwner[] = "talvoScriptOwner";
void checkScriptCreated(QObject *object);

// Reads a file for a script through the file gate (text in the files'
// ANSI code page unless it starts with a UTF-8 byte-order mark).
QByteArray readGatedFile(const QString &fileName);
void writeGatedFile(const QString &fileName, const QByteArray &bytes);
QString decodeText(const QByteArray &bytes);
QByteArray encodeText(const QString &text);

} // namespace talvo::scripthost
