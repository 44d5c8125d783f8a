#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "framework/data/fwRuleNotes.h"

// A customer module as an XML file of its own, one module a file, and the
// two commands that wrap it in the file dialogs.
namespace talvo {

// One module as it travels in a file.
struct TCustomerModuleFile {
    int type = 0;
    QString name = {};
    QString description = {};
    QString definition = {};
};

// The six lines of the file, ending in CR LF: UTF-8 declaration, root
// "TalvoCustomerModules", the "TalvoCustomerModule" element with Name, Type
// and Desc escaped, and "Module" holding the definition in CDATA (a "]]>"
// split over two sections, carriage returns as references).
QByteArray customerModuleXmlText(const TCustomerModuleFile &module);

// What a file's bytes hold: the first "TalvoCustomerModule" element and the
// first "Module" text after it. `found` is false when there is no such text
// (the element's attributes are still given). Older files declaring
// ISO-8859-1 are read as the Windows code page they were written in; one that
// a strict reader refuses (an unescaped "&" or "<" in a value) is read by the
// lenient reader of the design files. A Type that is no integer raises
// ConvertError.
struct TCustomerModuleRead {
    bool found = false;
    TCustomerModuleFile module;
};
TCustomerModuleRead readCustomerModuleXml(const QByteArray &bytes);
// The same over a file's text already decoded.
TCustomerModuleRead readCustomerModuleText(const QString &text);

class TkvCustomerModulesXML final : public QObject {
    Q_OBJECT
public:
    explicit TkvCustomerModulesXML(QObject *owner = nullptr);

    // Creates or replaces the file; a failure to write raises EStop with the reason.
    void WriteModule(const QString &fileName, int kind, const QString &moduleName, const QString &description,
        const QString &definition);
    // True when a module with a definition was found; the outputs are
    // cleared first. An unreadable file raises EStop.
    bool ReadModule(const QString &fileName, int &kind, QString &definition, QString &description, QString &moduleName);
};

// "Exportar Diseño Report": the save dialog proposes the module's name in
// the program's folder; the module is written under the chosen file's name.
// Nothing happens when the dialog is cancelled. The dialogs and the refusal
// go through the window's `askFile` and `ask`.
void ExportCustomerModule(const QString &moduleName, const QString &description, const QString &definition, int kind,
    const TfwAskFile &askFile);
// "Importar Diseño Modulo Personalizado": true when the chosen file held a
// module; `moduleName` is then the name the file's module carries (the
// chosen file's name without folder and extension when it carries none).
// Cancelled: false, outputs unchanged. A file without a module shows
// "No se han encontrado ningun diseño valido para este módulo." and gives false.
bool ImportCustomerModule(QString &moduleName, QString &description, QString &definition, int &kind, const TfwAsk &ask,
    const TfwAskFile &askFile);

} // namespace talvo
