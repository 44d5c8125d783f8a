#pragma once

#include <QString>
#include <QStringList>

#include "framework/data/fwDataComponent.h"

// The help texts users write: per module window and language, per menu
// entry (topic) of a module window, per table and per field. The program
// reads and writes the language "ESP"; texts are formatted (rich) texts.
namespace talvo {

class TdcHelpModulo : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcHelpModuloTemas : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcHelpTabla : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcHelpTablaCampos : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

QString HelpLanguage();

// Which help text: a field's, a table's, a module window's text or notes, a menu entry's.
enum class THelpText { Field, Table, Module, Notes, Topic };
struct THelpKey {
    QString module;
    QString topic;
    QString table;
    QString field;
};

// The stored text; empty when there is none.
QString ReadHelpText(TfwConnection *connection, THelpText kind, const THelpKey &key);
// Stores the text, creating the rows it hangs from: a field's text its
// table's row, a topic's text its module's row.
void SaveHelpText(TfwConnection *connection, THelpText kind, const THelpKey &key, const QString &text);

// Stores `text` in `column` of the help row of `key` (the values of
// `fields`), appending the row when it is missing.
void StoreHelpRow(TfwDataComponent &dc, const QStringList &fields, const QVariantList &key, const QString &column,
    const QString &text);

// The help table name of a data set's component name: without a leading "DC" (any case).
QString HelpTableNameOf(const QString &componentName);
// A topic without text starts with a line "[caption]" and two empty lines
// per sub-entry of its menu (separators skipped).
QString HelpTopicPreset(const QStringList &subCaptions);
// Raises EStop with the permission text unless the user holds the restricted-area right.
void RequireHelpEditRight();
QString HelpEditRightText();

} // namespace talvo
