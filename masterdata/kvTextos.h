#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The translation table as the translations window edits it: one row per
// base text and one column per language of Idiomas, and how a row of it is
// written back to Textos and TextosIdiomas.
namespace talvo {

namespace dataset {
class DataSet;
}
class TfwConnection;
class TfwMemoryDataSet;
class TfwQuery;
class TdcIdiomas;
class TdcTextos;
class TdcTextosIdiomas;

// The text trimmed, then every trailing "," "." ":" ";" removed.
QString StripTrailingPunctuation(const QString &text);

// Builds the pivot "TablaTextos": Id, Texto (the base text, 500 characters)
// and one field per language code (1000 characters), ordered by the base
// text without regard to case (index "Texto").
class TkvTextos final : public QObject {
    Q_OBJECT
public:
    TkvTextos(QObject *owner, TfwConnection *connection);
    ~TkvTextos() override;

    // (Re)builds the pivot; the table's own events stay quiet meanwhile.
    void Load();
    TfwMemoryDataSet *GetTable() const { return m_table; }
    // The language codes the pivot has a column for, in column order.
    QStringList Languages() const { return m_languages; }
    bool Loading() const { return m_loading; }

private:
    TfwConnection *m_connection;
    TdcIdiomas *m_idiomas;
    TfwMemoryDataSet *m_table;
    TfwQuery *m_query;
    QStringList m_languages;
    bool m_loading = false;
};

// Writes the pivot's current row (before it posts): the base text and every
// translation stripped of trailing punctuation; an emptied translation is
// deleted. A new row gets the Id the database gave its base text.
void SaveTextRow(dataset::DataSet &pivot, TdcTextos &texts, TdcTextosIdiomas &translations);
// Deletes the base text of the pivot's current row; its translations go with
// it (the table's foreign key cascades).
void DeleteTextRow(dataset::DataSet &pivot, TdcTextos &texts);

// The question when the window is opened on a text the table lacks.
QString AddMissingTextQuestion(const QString &text);
// The text to offer from a caller's text: trimmed, one trailing mark removed;
// empty when nothing is left or the text is digits only.
QString TextToOffer(const QString &callerText);

} // namespace talvo
