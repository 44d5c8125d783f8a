#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What a business rule answers: texts with their kind. A refusal stops the
// operation; a warning informs; a question is put to the user, who chooses
// one of its options (option 0 stops). The rule decides nothing for the
// user: the window shows and asks, logic without a window takes the
// cautious reading (a question stops).
namespace talvo {

enum class TfwRuleKind { Refusal, Warning, Question };

struct TfwRuleNote {
    TfwRuleKind Kind = TfwRuleKind::Refusal;
    QString Text;
    // A question's choices, as shown; option 0 stops the operation.
    QStringList Options;
    // What the note is about (a product code, a key), for the window that
    // offers more than the options (showing the product's stock).
    QVariant Subject;
};

class TfwRuleNotes {
public:
    void Refuse(const QString &text) { m_notes.append({TfwRuleKind::Refusal, text, {}, {}}); }
    void Warn(const QString &text) { m_notes.append({TfwRuleKind::Warning, text, {}, {}}); }
    void Ask(const QString &text, const QStringList &options, const QVariant &subject = QVariant())
    {
        m_notes.append({TfwRuleKind::Question, text, options, subject});
    }
    void Append(const TfwRuleNotes &other) { m_notes.append(other.m_notes); }

    bool IsEmpty() const { return m_notes.isEmpty(); }
    bool Refused() const { return Has(TfwRuleKind::Refusal); }
    bool Has(TfwRuleKind kind) const
    {
        for (const TfwRuleNote &n : m_notes)
            if (n.Kind == kind)
                return true;
        return false;
    }
    // The first refusal's text; empty without one.
    QString RefusalText() const
    {
        for (const TfwRuleNote &n : m_notes)
            if (n.Kind == TfwRuleKind::Refusal)
                return n.Text;
        return QString();
    }
    const QList<TfwRuleNote> &Notes() const { return m_notes; }

private:
    QList<TfwRuleNote> m_notes;
};

} // namespace talvo
