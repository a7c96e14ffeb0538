/*
 * Tests the calendar dialog. It covers the month and year step buttons with their edge cases, and
 * the caption, which always shows the current date. It also checks a Sunday-first grid, a position
 * read from CalendarioLeft and CalendarioTop, and a layout that shows everything whole. The last
 * test drives escolheData: the dialog opens on a line edit's date, and confirming writes the
 * choice back and moves the focus on, while cancelling changes nothing.
 */
#include <gtest/gtest.h>

#include "Janelas.h"
#include "TestSupport.h"
#include "ui/TFormCalendario.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>


using namespace quintara;

namespace {
QDate D(int d, int m, int a) { return QDate(a, m, d); }
} // namespace

// Month steps wrap inside the same year (December → January 2010) and clamp the day to the target
// month's last day. Year steps clamp 29 February to the 28th, and years 1 and 9999 do not move.
TEST(Calendario, MonthAndYearButtons)
{
    struct Caso {
        QDate de;
        // Member-function pointer, so each case names which button handler it calls on the form.
        void (TFormCalendario::*botao)();
        QDate para;
    } casos[] = {
        {D(15, 12, 2010), &TFormCalendario::MesSeguinteClick, D(15, 1, 2010)},    // the year is never changed
        {D(15, 1, 2010), &TFormCalendario::MesAnteriorClick, D(15, 12, 2010)},
        {D(15, 6, 2010), &TFormCalendario::MesSeguinteClick, D(15, 7, 2010)},
        {D(15, 6, 2010), &TFormCalendario::MesAnteriorClick, D(15, 5, 2010)},
        {D(31, 1, 2012), &TFormCalendario::MesSeguinteClick, D(29, 2, 2012)},     // a shorter month: its last day
        {D(31, 3, 2011), &TFormCalendario::MesAnteriorClick, D(28, 2, 2011)},
        {D(31, 12, 2010), &TFormCalendario::MesSeguinteClick, D(31, 1, 2010)},
        {D(15, 12, 2010), &TFormCalendario::AnoSeguinteClick, D(15, 12, 2011)},
        {D(15, 1, 2010), &TFormCalendario::AnoAnteriorClick, D(15, 1, 2009)},
        {D(29, 2, 2012), &TFormCalendario::AnoSeguinteClick, D(28, 2, 2013)},
        {D(29, 2, 2012), &TFormCalendario::AnoAnteriorClick, D(28, 2, 2011)},
        {D(10, 5, 9999), &TFormCalendario::AnoSeguinteClick, D(10, 5, 9999)},     // the last year stays
        {D(10, 5, 1), &TFormCalendario::AnoAnteriorClick, D(10, 5, 1)},           // and so does the first
    };
    for (const Caso& c : casos) {
        // Each case gets a new form, so no date carries over between cases.
        TFormCalendario w;
        w.setData(c.de);
        (w.*c.botao)();
        EXPECT_EQ(w.data(), c.para) << c.de.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(w.windowTitle(), TFormCalendario::titulo(c.para));
    }
}

// The caption has a two-digit day and the month name in Portuguese. It also follows a date
// selected directly on the calendar widget.
TEST(Calendario, RealButtonsAndCaption)
{
    TFormCalendario w;
    w.setData(D(15, 12, 2010));
    EXPECT_EQ(w.windowTitle(), "15 de dezembro de 2010");
    w.BtnMesSeguinte()->click();
    EXPECT_EQ(w.windowTitle(), "15 de janeiro de 2010");
    EXPECT_EQ(w.Calendario()->monthShown(), 1);
    EXPECT_EQ(w.Calendario()->yearShown(), 2010);
    w.BtnAnoSeguinte()->click();
    EXPECT_EQ(w.windowTitle(), "15 de janeiro de 2011");
    w.BtnMesAnterior()->click();
    EXPECT_EQ(w.windowTitle(), "15 de dezembro de 2011");
    w.BtnAnoAnterior()->click();
    EXPECT_EQ(w.windowTitle(), "15 de dezembro de 2010");
    // A day picked on the calendar changes the caption too.
    w.Calendario()->setSelectedDate(D(3, 12, 2010));
    EXPECT_EQ(w.windowTitle(), "03 de dezembro de 2010");
    EXPECT_EQ(TFormCalendario::titulo(D(1, 3, 2024)), "01 de março de 2024");
}

TEST(Calendario, SundayFirstPositionAndButtons)
{
    // The globals are set before construction, and the form is already there right after it. Its
    // default date is today.
    CalendarioTop = 120;
    CalendarioLeft = 240;
    TFormCalendario w;
    EXPECT_EQ(w.Calendario()->firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(w.pos(), QPoint(240, 120));
    // The month's days and the buttons are seen whole.
    w.layout()->activate();
    EXPECT_GE(w.Calendario()->height(), w.Calendario()->minimumSizeHint().height());
    EXPECT_GE(w.Calendario()->width(), w.Calendario()->minimumSizeHint().width());
    EXPECT_TRUE(testsupport::dentroDe(w.Calendario(), &w));
    EXPECT_TRUE(testsupport::dentroDe(w.OKBtn(), &w));
    EXPECT_EQ(w.data(), QDate::currentDate());
    EXPECT_TRUE(w.OKBtn()->isDefault());
    EXPECT_EQ(w.OKBtn()->text(), "OK");
}

// escolheData runs a modal loop, so the scripted clicks are queued with singleShot(0) and run
// inside that loop. The dialog is reached through activeModalWidget. With the window at (300,
// 200), the globals read while the dialog is open must be 100 and 80 beyond it. textEdited is
// watched because setText does not emit it.
TEST(Calendario, ChosenDateGoesIntoTheBoxAndTheFocusMovesOn)
{
    QWidget janela;
    janela.move(300, 200);
    auto* caixa = new QLineEdit(&janela);
    caixa->setInputMask("99/99/9999;_");
    auto* proxima = new QLineEdit(&janela);
    auto* l = new QVBoxLayout(&janela);
    l->addWidget(caixa);
    l->addWidget(proxima);
    janela.show();
    QApplication::setActiveWindow(&janela);
    caixa->setFocus();
    caixa->setText("15/12/2010");
    QString editado;
    QObject::connect(caixa, &QLineEdit::textEdited, [&](const QString& t) { editado = t; });

    QPoint onde;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TFormCalendario*>(QApplication::activeModalWidget());
        // An ASSERT in a lambda returns only from the lambda, not from the test.
        ASSERT_NE(w, nullptr);
        onde = QPoint(CalendarioLeft, CalendarioTop);
        EXPECT_EQ(w->data(), D(15, 12, 2010));   // opens on the box's date
        w->BtnMesSeguinte()->click();
        w->OKBtn()->click();
    });
    EXPECT_TRUE(TFormCalendario::escolheData(caixa));
    EXPECT_EQ(onde, QPoint(janela.x() + 100, janela.y() + 80));
    EXPECT_EQ(caixa->text(), "15/01/2010");
    EXPECT_EQ(editado, "15/01/2010");
    QApplication::processEvents();
    EXPECT_EQ(janela.focusWidget(), proxima);

    // Cancel leaves the box alone.
    caixa->setFocus();
    // Guarded, so nothing is clicked if no modal dialog is open.
    QTimer::singleShot(0, [] {
        if (auto* w = qobject_cast<TFormCalendario*>(QApplication::activeModalWidget())) {
            w->BtnAnoSeguinte()->click();
            w->CancelBtn()->click();
        }
    });
    EXPECT_FALSE(TFormCalendario::escolheData(caixa));
    EXPECT_EQ(caixa->text(), "15/01/2010");
    QApplication::processEvents();
    EXPECT_EQ(janela.focusWidget(), caixa);
}
