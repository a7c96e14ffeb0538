/*
 * A modal date picker: a Brazilian Portuguese calendar without its own navigation bar, with month
 * and year arrow buttons above it and Cancelar and OK below. Each arrow works out a new date from
 * the selected one and passes it to setData, which selects it, turns the calendar to its month and
 * puts the date in words into the window title. CalendarioTop and CalendarioLeft hold where the
 * next dialog opens. escolheData sets them from the box's window before it builds the dialog,
 * loads the box's date into it and, on acceptance, writes the chosen date back and moves the focus
 * on.
 */
#include "TFormCalendario.h"

#include "core/Formato.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quintara {

// These are read by the constructor, so escolheData sets them before it builds the dialog;
// otherwise the dialog opens at the last values set, or at 0,0.
int CalendarioTop = 0;
int CalendarioLeft = 0;

namespace {
QPushButton* seta(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // Without auto-default, a focused arrow does not take Enter, so Enter still reaches OK.
    b->setAutoDefault(false);
    b->setFixedWidth(24);
    return b;
}

// The same day in another month and year, or that month's last day when it is shorter.
QDate mesmoDia(int ano, int mes, int dia)
{
    const QDate primeiro(ano, mes, 1);
    // The day is clamped to the target month's length: day 31 asked for February 2023 gives 28
    // February 2023, because daysInMonth is 28.
    return QDate(ano, mes, std::min(dia, primeiro.daysInMonth()));
}
} // namespace

TFormCalendario::TFormCalendario(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCalendario"));
    // Single border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    m_mesAnterior = seta(QStringLiteral("<"), QStringLiteral("BtnMesAnterior"), this);
    m_mesSeguinte = seta(QStringLiteral(">"), QStringLiteral("BtnMesSeguinte"), this);
    m_anoAnterior = seta(QStringLiteral("<"), QStringLiteral("BtnAnoAnterior"), this);
    m_anoSeguinte = seta(QStringLiteral(">"), QStringLiteral("BtnAnoSeguinte"), this);
    m_mesAnterior->setToolTip(QStringLiteral("Mês anterior"));
    m_mesSeguinte->setToolTip(QStringLiteral("Mês seguinte"));
    m_anoAnterior->setToolTip(QStringLiteral("Ano anterior"));
    m_anoSeguinte->setToolTip(QStringLiteral("Ano seguinte"));

    auto* barra = new QHBoxLayout;
    barra->addWidget(m_mesAnterior);
    barra->addWidget(new QLabel(QStringLiteral("Mês"), this), 0, Qt::AlignCenter);
    barra->addWidget(m_mesSeguinte);
    barra->addStretch();
    barra->addWidget(m_anoAnterior);
    barra->addWidget(new QLabel(QStringLiteral("Ano"), this), 0, Qt::AlignCenter);
    barra->addWidget(m_anoSeguinte);

    m_calendario = new QCalendarWidget(this);
    m_calendario->setObjectName(QStringLiteral("Calendario"));
    m_calendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_calendario->setFirstDayOfWeek(Qt::Sunday);
    // The arrow buttons built above stand in for the hidden navigation bar.
    m_calendario->setNavigationBarVisible(false);
    m_calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendario->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    // This range matches the year limits that anoAnterior and anoSeguinte keep, which are 1 and
    // 9999.
    m_calendario->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    m_calendario->setSelectedDate(QDate::currentDate());

    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("CancelBtn"));
    m_cancelar->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    // As the default button, OK accepts the dialog on Enter.
    m_ok->setDefault(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_cancelar);
    botoes->addWidget(m_ok);

    auto* todo = new QVBoxLayout(this);
    todo->setContentsMargins(4, 4, 4, 4);
    todo->setSpacing(2);
    todo->addLayout(barra);
    todo->addWidget(m_calendario, 1);
    todo->addLayout(botoes);

    connect(m_mesAnterior, &QPushButton::clicked, this, &TFormCalendario::MesAnteriorClick);
    connect(m_mesSeguinte, &QPushButton::clicked, this, &TFormCalendario::MesSeguinteClick);
    connect(m_anoAnterior, &QPushButton::clicked, this, &TFormCalendario::AnoAnteriorClick);
    connect(m_anoSeguinte, &QPushButton::clicked, this, &TFormCalendario::AnoSeguinteClick);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The title follows every change of selection, including a click on a day.
    connect(m_calendario, &QCalendarWidget::selectionChanged, this, &TFormCalendario::mostraTitulo);
    // A double click on a day chooses it.
    connect(m_calendario, &QCalendarWidget::activated, this, &QDialog::accept);

    // The client area is small; the calendar needs a little more room than the form gives to show its days.
    resize(std::max(232, sizeHint().width()), std::max(159, sizeHint().height()));
    QWidget::move(CalendarioLeft, CalendarioTop);
    mostraTitulo();
}

QDate TFormCalendario::data() const { return m_calendario->selectedDate(); }

void TFormCalendario::setData(const QDate& d)
{
    // An invalid date leaves the selection, the page and the title unchanged.
    if (!d.isValid())
        return;
    m_calendario->setSelectedDate(d);
    // The page is turned so the month shown is the selected date's month.
    m_calendario->setCurrentPage(d.year(), d.month());
    mostraTitulo();
}

QDate TFormCalendario::mesAnterior(const QDate& d)
{
    // The day is clamped through mesmoDia: 31 March 2024 gives 29 February 2024.
    return mesmoDia(d.year(), d.month() == 1 ? 12 : d.month() - 1, d.day());
}

QDate TFormCalendario::mesSeguinte(const QDate& d)
{
    return mesmoDia(d.year(), d.month() == 12 ? 1 : d.month() + 1, d.day());
}

QDate TFormCalendario::anoAnterior(const QDate& d)
{
    // Year 1 is returned unchanged so the date stays inside the calendar's range; 29 February 2024
    // gives 28 February 2023.
    return d.year() <= 1 ? d : mesmoDia(d.year() - 1, d.month(), d.day());
}

QDate TFormCalendario::anoSeguinte(const QDate& d)
{
    // Year 9999 is returned unchanged, the top of the calendar's range.
    return d.year() >= 9999 ? d : mesmoDia(d.year() + 1, d.month(), d.day());
}

QString TFormCalendario::titulo(const QDate& d)
{
    // The quoted "de" are literal text placed between the day, the month and the year.
    return FormatDateTime(QStringLiteral("dd \"de\" mmmm \"de\" yyyy"), d);
}

void TFormCalendario::MesAnteriorClick() { setData(mesAnterior(data())); }
void TFormCalendario::MesSeguinteClick() { setData(mesSeguinte(data())); }
void TFormCalendario::AnoAnteriorClick() { setData(anoAnterior(data())); }
void TFormCalendario::AnoSeguinteClick() { setData(anoSeguinte(data())); }

void TFormCalendario::FormActivate() { mostraTitulo(); }

void TFormCalendario::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The title is refreshed each time the dialog is shown.
    FormActivate();
}

void TFormCalendario::mostraTitulo() { setWindowTitle(titulo(data())); }

bool TFormCalendario::escolheData(QLineEdit* caixa)
{
    QWidget* janela = caixa->window();
    // The dialog opens 100 pixels right of and 80 pixels below the top-left of the box's window.
    CalendarioTop = janela->y() + 80;
    CalendarioLeft = janela->x() + 100;
    // The picker lives on the stack and exec runs it modally, so it is gone when this method
    // returns.
    TFormCalendario picker(janela);
    // Empty or unreadable text leaves today's date selected, as set by the constructor.
    if (const std::optional<QDate> atual = LeDataBR(caixa->text()))
        picker.setData(*atual);
    if (picker.exec() != QDialog::Accepted)
        return false;
    const QDate d = picker.data();
    caixa->setText(FormatDateTime(QStringLiteral("dd/mm/yyyy"), QDate(d.year(), d.month(), d.day())));
    // As if typed, so a data-aware box puts the date into its record.
    Q_EMIT caixa->textEdited(caixa->text());
    // On to the next box, as Enter would.
    for (QWidget* w = caixa->nextInFocusChain(); w && w != caixa; w = w->nextInFocusChain()) {
        // Focus goes to the first control after the box that takes Tab focus, is enabled, is
        // visible and is in the same window. If the chain wraps back to the box, the loop ends and
        // the focus stays where it is.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(janela) && w->window() == janela) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // True only when the dialog was accepted, by OK, Enter or a double click on a day, and the box
    // has been filled.
    return true;
}

} // namespace quintara
