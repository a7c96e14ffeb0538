#include "CaixaDataTabela.h"

#include "core/Datas.h"
#include "core/Formato.h"
#include "db/Dataset.h"
#include "ui/Dialogs.h"

#include <QFocusEvent>
#include <QTimer>

namespace quintara {

CaixaDataTabela::CaixaDataTabela(Dataset* ds, const QString& field, QWidget* parent)
    : QLineEdit(parent), m_ds(ds), m_field(field)
{
    connect(this, &QLineEdit::textEdited, this, &CaixaDataTabela::typed);
    if (ds) {
        connect(ds, &Dataset::recordChanged, this, [this] { refresh(true); });
        connect(ds, &Dataset::stateChanged, this, [this] { refresh(); });
        connect(ds, &Dataset::fieldChanged, this, [this](const QString& f) {
            if (f.compare(m_field, Qt::CaseInsensitive) == 0)
                refresh();
        });
        // Saved by a shortcut or a question while the box still shows a date that does not exist, the row would
        // go with the earlier date it no longer shows.
        ds->addPostCheck(this, [this] { return podeGravar(); });
    }
    refresh();
}

bool CaixaDataTabela::dataInvalida() const
{
    return !digitados().isEmpty() && !QDate::fromString(text(), QStringLiteral("dd/MM/yyyy")).isValid();
}

QDate CaixaDataTabela::dataDigitada() const
{
    return QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
}

bool CaixaDataTabela::podeGravar()
{
    // Only text being typed counts: while the focus is on its way in (the question asked on leaving another box),
    // the box still shows "mm/yyyy", which is the record's own date and no typing of the user's.
    if (m_editando && dataInvalida()) {
        const QString bad = text();
        refresh(true);
        Dialogs::instance().message(QStringLiteral("'%1' não é uma data válida").arg(bad), MsgIcon::Error);
        return false;
    }
    // The record takes only a date within the period the calculations support; one typed outside it, or a row
    // that holds one, is not saved.
    QDate fora;
    if (m_editando && dataDigitada().isValid() && !DataSuportada(dataDigitada()))
        fora = dataDigitada();
    else if (m_ds && m_ds->asDate(m_field).isValid() && !DataSuportada(m_ds->asDate(m_field)))
        fora = m_ds->asDate(m_field);
    if (!fora.isValid())
        return true;
    Dialogs::instance().message(MensagemDataForaDaFaixa(fora), MsgIcon::Error);
    setFocus(Qt::OtherFocusReason);
    return false;
}

QString CaixaDataTabela::mascaraEdicao() const
{
    // Monthly tables: the day is a literal 01, only month and year are typed.
    return m_mensal ? QStringLiteral("\\01/99/9999;_") : QStringLiteral("99/99/9999;_");
}

QString CaixaDataTabela::formatoExibicao() const
{
    return m_mensal ? QStringLiteral("mm/yyyy") : QStringLiteral("dd/mm/yyyy");
}

void CaixaDataTabela::setMensal(bool mensal)
{
    if (mensal == m_mensal)
        return;
    m_mensal = mensal;
    if (hasFocus()) {
        m_writing = true;
        setInputMask(mascaraEdicao());
        setText(textoEdicao());
        m_writing = false;
    }
    refresh();
}

QString CaixaDataTabela::digitados() const
{
    QString t = text();
    if (m_mensal)
        t = t.mid(3);
    t.remove(QLatin1Char('/'));
    return t.trimmed();
}

QString CaixaDataTabela::textoEdicao() const
{
    const QDate d = m_ds && m_ds->isOpen() ? m_ds->asDate(m_field) : QDate();
    return d.isValid() ? DateToStr(d) : QString();
}

void CaixaDataTabela::refresh(bool forca)
{
    if (m_writing)
        return;
    setEnabled(m_ds && m_ds->isOpen());
    const QDate d = m_ds && m_ds->isOpen() ? m_ds->asDate(m_field) : QDate();
    if (!hasFocus()) {
        const QString t = d.isValid() ? FormatDateTime(formatoExibicao(), d) : QString();
        if (!inputMask().isEmpty())
            setInputMask(QString());
        if (text() != t)
            setText(t);
        return;
    }
    // While the user types an incomplete date the record still holds the old one: keep the typed text.
    const bool typing = !forca && !digitados().isEmpty() && !d.isValid();
    if (!typing && text() != textoEdicao())
        setText(textoEdicao());
    if (digitados().isEmpty())
        setCursorPosition(m_mensal ? 3 : 0);
}

void CaixaDataTabela::typed(const QString& text)
{
    if (!m_ds || !m_ds->isOpen())
        return;
    m_writing = true;
    if (digitados().isEmpty()) {
        m_ds->setValue(m_field, QVariant());
    } else {
        const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (DataSuportada(d))
            m_ds->setValue(m_field, d);
        else if (m_ds->state() == Dataset::Browse)
            m_ds->edit();
    }
    m_writing = false;
}

void CaixaDataTabela::focusInEvent(QFocusEvent* e)
{
    m_editando = true;
    m_writing = true;
    setInputMask(mascaraEdicao());
    setText(textoEdicao());
    m_writing = false;
    QLineEdit::focusInEvent(e);
    // A blank date starts at its first typed digit (the month, on monthly tables).
    if (digitados().isEmpty())
        QTimer::singleShot(0, this, [this] {
            if (hasFocus() && digitados().isEmpty())
                setCursorPosition(m_mensal ? 3 : 0);
        });
}

void CaixaDataTabela::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    const QDate lida = dataDigitada();
    const bool invalida = dataInvalida();
    m_editando = false;
    if (invalida) {
        const QString bad = text();
        refresh();
        Dialogs::instance().message(QStringLiteral("'%1' não é uma data válida").arg(bad), MsgIcon::Error);
        return;
    }
    // The record kept the date it had (the typing wrote none); the box shows it again.
    refresh();
    if (lida.isValid() && !DataSuportada(lida))
        Dialogs::instance().message(MensagemDataForaDaFaixa(lida), MsgIcon::Error);
}

} // namespace quintara
