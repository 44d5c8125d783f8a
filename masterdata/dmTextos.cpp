/*
 * Maps the base texts and their translations onto two tables that are not split by company and
 * have auditing switched off. A translation row refers to its base text through MasterId, while
 * the base text's own Id comes from the database on insert.
 */
#include "masterdata/dmTextos.h"

#include "framework/data/fwFields.h"

namespace talvo {

void TdcTextos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Textos");
    params.TableName = QStringLiteral("Textos");
    params.PrimaryKeyFields = QStringLiteral("Id");
    params.PerCompany = false;
    AuditEnabled = false;
}

void TdcTextos::DefineFields()
{
    Id = AddIntegerField(QStringLiteral("Id"));
    Id->setDisplayLabel(QStringLiteral("Id"));
    // Given by the database when the row is inserted.
    Id->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    TextoBase = AddStringField(QStringLiteral("TextoBase"));
    TextoBase->setDisplayLabel(QStringLiteral("Texto Base"));
}

void TdcTextosIdiomas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Textos Idiomas");
    params.TableName = QStringLiteral("TextosIdiomas");
    // One translation per text and language: text 7 can have an "es" row and an "en" row, but not
    // two "en" rows.
    params.PrimaryKeyFields = QStringLiteral("MasterId;Idioma");
    params.PerCompany = false;
    AuditEnabled = false;
}

void TdcTextosIdiomas::DefineFields()
{
    MasterId = AddIntegerField(QStringLiteral("MasterId"));
    MasterId->setDisplayLabel(QStringLiteral("MasterId"));
    Idioma = AddStringField(QStringLiteral("Idioma"));
    Idioma->setDisplayLabel(QStringLiteral("Idioma"));
    Texto = AddStringField(QStringLiteral("Texto"));
    Texto->setDisplayLabel(QStringLiteral("Texto"));
}

} // namespace talvo
