#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"

// A data component's columns as text, one line a column in the order the
// component declares them (the order designers and grids show): the name,
// the type and every attribute a declaration can set, for comparing the
// declarations of a table with a copy kept beside the test.
namespace talvo::test {

inline QString FieldDeclarationLine(const dataset::Field &field)
{
    QStringList parts {field.FieldName(), dataset::fieldTypeName(field.DataType())};
    auto add = [&parts](bool on, const QString &text) {
        if (on)
            parts << text;
    };
    auto quoted = [](const QString &value) { return QStringLiteral("\"%1\"").arg(value); };
    parts << QStringLiteral("label=") + quoted(field.DisplayLabel());
    add(!field.DisplayFormat().isEmpty(), QStringLiteral("format=") + quoted(field.DisplayFormat()));
    add(!field.EditMask().isEmpty(), QStringLiteral("mask=") + quoted(field.EditMask()));
    parts << QStringLiteral("width=") + QString::number(field.DisplayWidth());
    parts << QStringLiteral("size=") + QString::number(field.Size());
    add(field.Kind() == dataset::FieldKind::Calculated, QStringLiteral("calculated"));
    add(field.Required(), QStringLiteral("required"));
    add(!field.Visible(), QStringLiteral("hidden"));
    add(field.Alignment() == dataset::Alignment::Left, QStringLiteral("left"));
    if (const auto *enumField = dynamic_cast<const TfwEnumCapable *>(&field))
        add(!enumField->GetEnumText().isEmpty(), QStringLiteral("items=") + quoted(enumField->GetEnumText()));
    if (const TfwFieldAnnex *annex = FieldAnnexOf(&field)) {
        add(annex->IsCode(), QStringLiteral("code"));
        add(annex->EmptyMeansNull, QStringLiteral("emptyIsNull"));
        add(annex->UpperCase, QStringLiteral("upper"));
        add(annex->WordFilter, QStringLiteral("words"));
        add(annex->IsBoolean(), QStringLiteral("boolean"));
        add(annex->TextEditorButton, QStringLiteral("textEditor"));
        add(annex->LookupListClass != nullptr,
            QStringLiteral("list=")
                + QString::fromLatin1(annex->LookupListClass ? annex->LookupListClass->className() : ""));
        add(!annex->LookupListClassName.isEmpty(), QStringLiteral("lookup=") + annex->LookupListClassName);
        add(!annex->KeyFields.isEmpty(), QStringLiteral("keys=") + annex->KeyFields);
        add(!annex->EditModule.isEmpty(), QStringLiteral("window=") + annex->EditModule);
        add(!annex->EditModuleField.isEmpty(), QStringLiteral("windowField=") + annex->EditModuleField);
        add(annex->EditRestriction != TfwEditRestriction::Always,
            QStringLiteral("edit=") + QString::number(int(annex->EditRestriction)));
    }
    return parts.join(u' ');
}

// A section "[title]" followed by the component's column lines.
inline QString FieldDeclarations(const QString &title, const TfwDataComponent &dc)
{
    QString out = QStringLiteral("[%1]\n").arg(title);
    for (const dataset::Field *field : dc.DataSet()->Fields())
        out += FieldDeclarationLine(*field) + QStringLiteral("\n");
    return out;
}

// The copy kept at `path` (under the source tree); TALVO_WRITE_GOLDEN=1
// rewrites it with `actual` first (to be read by eye before it is kept).
inline QString KeptFieldDeclarations(const QString &path, const QString &actual)
{
    const QString file = qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/") + path;
    if (qEnvironmentVariableIntValue("TALVO_WRITE_GOLDEN") == 1) {
        QFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(actual.toUtf8());
    }
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

} // namespace talvo::test
