#pragma once

#include <QDate>
#include <QVariantList>

#include "framework/forms/ui/fwModuleStoreForm.h"
#include "platform/core/Currency.h"

// "Duplicar Asiento": the new date, concept, document and amount of a copy
// of a journal entry; also the single-line entries of the bank
// reconciliation.
namespace talvo {

class TEntryDuplicator;
class TfwDataSheet;

class TkvLDG521D : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TkvLDG521D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TfwDataSheet *Sheet() const { return m_sheet; }
    TEntryDuplicator *Engine() const { return m_engine; }
    // The source (Ejercicio, Numero); fills the nodes from its first line.
    void LoadSource(const QVariantList &key);
    // The copy with the nodes' values; its (Ejercicio, Numero).
    QVariantList Duplicate();
    QVariantList CreateSingleLineEntry(const QString &cuenta, const QString &concepto, Currency importe,
        const QString &signo, const QString &documento, const QString &centro, const QDate &fecha);
    // The nodes.
    QDate NuevaFecha() const;
    void SetNuevaFecha(const QDate &fecha);
    Currency NuevoImporte() const;
    void SetNuevoImporte(Currency importe);
    void SetTexts(const QString &concepto, const QString &documento);

    // Opened by class name with a map as the link's key ("Ejercicio",
    // "Numero": the source; "Importe", "Fecha", "Caption": presets), the
    // dialog makes the copy on Aceptar itself and hands back the new
    // entry's (Ejercicio, Numero) as the link's result.
    void Accept();

protected:
    void PrepareShow() override;

private:
    TfwDataSheet *m_sheet = nullptr;
    TEntryDuplicator *m_engine = nullptr;
    QVariantList m_source;
};

void RegisterEntryDuplicateDialog();

} // namespace talvo
