#pragma once

#include <QString>
#include <QStringList>

#include "interchange/kvLDG6IE.h"
#include "reports/ui/fwModulOptions.h"

// "Importar Asientos": the chooser of the six formats (TkvLDG529, menu
// LDG529) and the windows of the formats, which share one frame: the
// required nodes, the values kept per user, one transaction around the
// reader on the window's connection, the move of the imported files to
// "Ok", "Importación Finalizada" and the window to review the result. A
// failed import leaves nothing and the window open.
namespace talvo {
class TfwConnection;
class TfwDataSheetNode;
} // namespace talvo

namespace talvo::interchange {

class TkvLDG529 final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    // The window class of each entry of the list, in its order.
    static QStringList FormatClasses();
    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

// What every format window does; each says its nodes and its reader.
class TkvLDG529Format : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    void Execute() override;

protected:
    void mfOnCreate() override;
    // A file node with its browse button (`filter` as the dialog takes it).
    TfwDataSheetNode *addFileNode(const QString &caption, const QString &name, const QString &defaultExt,
        const QString &filter, const QStringList &offered = {});
    void addYearNode();
    QString nodeText(const QString &name) const;
    int yearValue() const;
    // The nodes whose empty value (0 for "Ejercicio") refuses the start.
    virtual QStringList requiredNodes() const { return {}; }
    virtual void storeUserValues() { }
    // Runs the reader(s) on the connection, inside the window's transaction.
    virtual void runImport(TfwConnection &connection, const TLDG6Progress &progress) = 0;
    // The files moved to "Ok" after the commit.
    virtual QStringList filesToMove() const { return {}; }
    virtual QString followUpClass() const { return QStringLiteral("TkvLDG522"); }
    virtual bool ownConnection() const { return true; }
    // The format's window caption.
    virtual QString caption() const = 0;
    virtual void addNodes() = 0;
    // The "Formato Fichero" text; empty: no such button.
    virtual QString formatText() const { return QString(); }

    TfwConnection *m_connection = nullptr;
};

class TkvLDG529E final : public TkvLDG529Format {
    Q_OBJECT
public:
    using TkvLDG529Format::TkvLDG529Format;
    void LoadUserData() override;

protected:
    QString caption() const override;
    void addNodes() override;
    void storeUserValues() override;
    void runImport(TfwConnection &connection, const TLDG6Progress &progress) override;
    QStringList filesToMove() const override;
};

class TkvLDG529CP final : public TkvLDG529Format {
    Q_OBJECT
public:
    using TkvLDG529Format::TkvLDG529Format;
    void LoadUserData() override;

protected:
    QString caption() const override;
    void addNodes() override;
    void storeUserValues() override;
    void runImport(TfwConnection &connection, const TLDG6Progress &progress) override;
    QStringList filesToMove() const override;
    // The session's connection: the import is part of the session's work.
    bool ownConnection() const override { return false; }
};

class TkvLDG529A3 final : public TkvLDG529Format {
    Q_OBJECT
public:
    using TkvLDG529Format::TkvLDG529Format;

protected:
    QString caption() const override;
    void addNodes() override;
    QStringList requiredNodes() const override;
    void runImport(TfwConnection &connection, const TLDG6Progress &progress) override;
};

class TkvLDG529SF final : public TkvLDG529Format {
    Q_OBJECT
public:
    using TkvLDG529Format::TkvLDG529Format;

protected:
    QString caption() const override;
    void addNodes() override;
    QStringList requiredNodes() const override;
    void runImport(TfwConnection &connection, const TLDG6Progress &progress) override;
    QString formatText() const override;
};

class TkvLDG529PC final : public TkvLDG529Format {
    Q_OBJECT
public:
    using TkvLDG529Format::TkvLDG529Format;

protected:
    QString caption() const override;
    void addNodes() override;
    QStringList requiredNodes() const override;
    void runImport(TfwConnection &connection, const TLDG6Progress &progress) override;
    QString followUpClass() const override { return QStringLiteral("TkvLDG500"); }
    QString formatText() const override;
};

class TkvLDG529DI final : public TkvLDG529Format {
    Q_OBJECT
public:
    using TkvLDG529Format::TkvLDG529Format;

protected:
    QString caption() const override;
    void addNodes() override;
    QStringList requiredNodes() const override;
    void runImport(TfwConnection &connection, const TLDG6Progress &progress) override;
    QString formatText() const override;
};

} // namespace talvo::interchange
