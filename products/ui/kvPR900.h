#pragma once

#include <QSet>

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"

// "Importar Datos Lector": runs the barcode reader's transfer program, reads
// its file, shows the lines with their incidences and groups them for the
// document or stock window that opened it.
namespace talvo {

class TfwConnection;
class TfwMemoryDataSet;
class TReaderFile;
class TProductosLector;

class TkvPR900 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPR900(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Openers show the entry warehouse and the new location, which start
    // hidden. Windows of other areas reach these by name.
    Q_INVOKABLE void SetNodeShown(const QString &name, bool shown);
    Q_INVOKABLE bool NodeShown(const QString &name) const;
    Q_INVOKABLE QVariant NodeValue(const QString &name) const;
    Q_INVOKABLE void SetNodeValue(const QString &name, const QVariant &value);
    Q_INVOKABLE void SetNodeCaption(const QString &name, const QString &caption);
    // The grouped rows' data set once the reader's lines were accepted.
    Q_INVOKABLE QObject *GroupedRows() const;

    void Execute() override;
    bool ShowReaderResult(TfwMemoryDataSet *lines);
    TProductosLector *Products() const { return m_grouped; }
    TReaderFile *Reader() const { return m_reader; }

protected:
    void mfOnCreate() override;

private:
    void rebuildSheet();
    void chooseFile(const QString &node, const QString &filter);

    TfwConnection *m_connection = nullptr;
    TReaderFile *m_reader = nullptr;
    TProductosLector *m_grouped = nullptr;
    QSet<QString> m_hidden;
    QHash<QString, QVariant> m_values;
    QHash<QString, QString> m_captions;
};

// "Resultado Lectura Datos Lector": the read lines; "Ok" accepts them.
class TkvPR900R : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR900R(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetLines(TfwMemoryDataSet *lines);
    bool CanClose() override;

protected:
    void mfOnCreate() override;

private:
    TfwMemoryDataSet *m_lines = nullptr;
};

} // namespace talvo
