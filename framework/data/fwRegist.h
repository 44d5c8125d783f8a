#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <memory>

class QSettings;

namespace talvo {

// Per-user installation values (servers, logins, folders last used, window
// positions) kept under registry-style keys such as
// "\Software\TALVO\TALVOSQL\DB_TALVO". Stored with QSettings in one INI file
// of the user; a value name may carry a sub-key path ("Sub\Value").
class TfwApplicationRegistry final {
public:
    explicit TfwApplicationRegistry(const QString &key);
    ~TfwApplicationRegistry();
    TfwApplicationRegistry(const TfwApplicationRegistry &) = delete;
    TfwApplicationRegistry &operator=(const TfwApplicationRegistry &) = delete;

    QString key() const { return m_key; }

    QString ReadString(const QString &name, const QString &defaultValue) const;
    // The bytes of a binary value; empty when missing, not binary or empty.
    QByteArray ReadBinaryAsString(const QString &name) const;
    int ReadInteger(const QString &name, int defaultValue) const;
    // The default also when minimum or maximum is not 0 and the value lies outside them.
    int ReadIntegerInRange(const QString &name, int minimum, int defaultValue, int maximum) const;

    void WriteString(const QString &name, const QString &value);
    // Stores at most the first 255 bytes, as a binary value.
    void WriteStringAsBinary(const QString &name, const QByteArray &value);
    void WriteBinary(const QString &name, const void *buffer, qsizetype size);
    void WriteBinary(const QString &name, const QByteArray &value);
    void WriteInteger(const QString &name, int value);
    bool ValueExists(const QString &name) const;

    // Window bounds kept as the value "Position" ("left top width height").
    // Any window type with geometry(), setGeometry(), isMaximized() and
    // isMinimized() fits (QWidget does).
    template<class Window> bool RestorePosition(Window *window) const
    {
        QRect bounds = window->geometry();
        if (!RestoreBounds(bounds))
            return false;
        window->setGeometry(bounds);
        return true;
    }
    template<class Window> void SavePosition(const Window *window)
    {
        if (!window->isMaximized() && !window->isMinimized())
            SaveBounds(window->geometry());
    }
    // The same on plain bounds: true and `bounds` changed when a position is stored.
    bool RestoreBounds(QRect &bounds) const;
    void SaveBounds(const QRect &bounds);

    // Bounds as text: left, top, width and height separated by blanks (left
    // and top at least 0), and back; the same text module windows keep.
    static QString BoundsText(const QRect &bounds);
    static QRect BoundsFromText(const QString &text);

    // The file that stands for the user's registry (tests point it elsewhere);
    // an empty name restores the default under the user's config folder.
    static void SetStorageFile(const QString &fileName);
    static QString StorageFile();

private:
    QString settingsKey(const QString &name) const;
    QVariant read(const QString &name) const;
    void write(const QString &name, const QVariant &value);

    QString m_key;
    std::unique_ptr<QSettings> m_settings;
};

} // namespace talvo
