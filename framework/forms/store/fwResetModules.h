#pragma once

#include <QObject>
#include <QString>

namespace talvo {

class TfwConnection;
class TfwDBCommand;
class TfwModulesXML;

// Brings a module back to its standard state: its standard designs are read
// again from the design file and every stored value of the module (all
// users, the model user and the installation) is deleted.
class TResetearModulos final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TResetearModulos)
public:
    explicit TResetearModulos(QObject *owner = nullptr);
    ~TResetearModulos() override;

    // The design file read; empty for the default one next to the program.
    QString DesignFileName;

    // Imports the designs whose identifier starts with the name (any case),
    // then deletes the stored values of exactly that name. A blank name does
    // nothing: as a prefix it would match every design.
    void ResetModule(const QString &className);

    // Where designs and values are written; null (the default) for the
    // program's session connection.
    void SetDBConnection(TfwConnection *connection) { m_connection = connection; }

    TfwModulesXML *ModulesXML() const { return m_xml; }
    TfwDBCommand *Command() const { return m_command; }

private:
    TfwConnection *connection() const;

    TfwModulesXML *m_xml;
    TfwDBCommand *m_command;
    TfwConnection *m_connection = nullptr;
};

} // namespace talvo
