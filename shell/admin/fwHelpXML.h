#pragma once

#include <QObject>
#include <QString>

namespace talvo {

class TfwConnection;

// The help texts (HelpModulo with its themes, HelpTabla with its fields)
// to and from one XML file, to carry them between installations.
class TfwHelpXML : public QObject {
    Q_OBJECT
public:
    explicit TfwHelpXML(QObject *owner = nullptr);

    // "TalvoHelp.xml" in the program's folder.
    static QString DefaultFileName();

    // Writes every text, trimmed: the modules in database order, each with
    // its themes, then the tables, each with its fields. The modules' notes
    // stay out. UTF-8, attributes escaped, a "]]>" of a text split over two
    // sections, its carriage returns kept as references. A failure to write
    // raises EStop with the file's reason.
    void Export(const QString &fileName, TfwConnection *connection);
    // The largest file Import reads: the texts of every window and table
    // of an installation take a few megabytes.
    static constexpr qint64 MaxImportBytes = qint64(32) << 20;
    // Stores the texts of the file (an empty name reads the default file):
    // rows of the file's keys are added or their texts replaced, no row is
    // deleted. A text outside its element is left out. A file that cannot be
    // read, is larger than `maxBytes` (refused before it is read) or is no
    // well-formed XML raises EStop; what was stored before stays.
    void Import(const QString &fileName, TfwConnection *connection, qint64 maxBytes = MaxImportBytes);
};

} // namespace talvo
