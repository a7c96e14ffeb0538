#pragma once
#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLineEdit;
class QPushButton;

namespace quintara {

// Where the next date picker opens; set by the caller before creating it (for instance its own Top + 80 and
// Left + 100).
extern int CalendarioTop;
extern int CalendarioLeft;

// "Folhinha": a month calendar, Sunday first, that returns a date.
class TFormCalendario : public QDialog {
    Q_OBJECT
public:
    explicit TFormCalendario(QWidget* parent = nullptr);

    QCalendarWidget* Calendario() const { return m_calendario; }
    QPushButton* BtnMesAnterior() const { return m_mesAnterior; }
    QPushButton* BtnMesSeguinte() const { return m_mesSeguinte; }
    QPushButton* BtnAnoAnterior() const { return m_anoAnterior; }
    QPushButton* BtnAnoSeguinte() const { return m_anoSeguinte; }
    QPushButton* OKBtn() const { return m_ok; }
    QPushButton* CancelBtn() const { return m_cancelar; }

    QDate data() const;
    void setData(const QDate& d);

    // The month buttons never change the year: January goes back to December and December on to January
    // of the same year. The day is kept, or the month's last day when the month is shorter.
    void MesAnteriorClick();
    void MesSeguinteClick();
    // The year buttons stay within 1 to 9999.
    void AnoAnteriorClick();
    void AnoSeguinteClick();
    void FormActivate();

    // What the month and year buttons do to a date.
    static QDate mesAnterior(const QDate& d);
    static QDate mesSeguinte(const QDate& d);
    static QDate anoAnterior(const QDate& d);
    static QDate anoSeguinte(const QDate& d);
    // The window's caption for a date: dd "de" mmmm "de" yyyy.
    static QString titulo(const QDate& d);

    // For a date box: opens the picker near the caller's window (Top + 80, Left + 100) on the box's date (today
    // when it holds none); on OK writes the chosen date as dd/mm/yyyy into the box and moves the focus to the
    // next box. True when a date was written.
    static bool escolheData(QLineEdit* caixa);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void mostraTitulo();

    QCalendarWidget* m_calendario = nullptr;
    QPushButton* m_mesAnterior = nullptr;
    QPushButton* m_mesSeguinte = nullptr;
    QPushButton* m_anoAnterior = nullptr;
    QPushButton* m_anoSeguinte = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancelar = nullptr;
};

} // namespace quintara
