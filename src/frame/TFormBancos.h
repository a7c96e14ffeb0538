#pragma once
#include <QDialog>

class QModelIndex;

namespace quintara {
class Dataset;
class DbGrid;

// The bank picker over BANCO. A double-click on a row chooses that bank: it is kept in AppState
// (CodBancoEscolhido, NomeBancoEscolhido, for every caller) and reported by escolheu(). Each use starts without
// a choice, so closing the picker any other way tells the caller that nothing was chosen.
class TFormBancos : public QDialog {
    Q_OBJECT
public:
    explicit TFormBancos(QWidget* parent = nullptr);
    ~TFormBancos() override;

    bool escolheu() const { return m_escolheu; }
    int codigoEscolhido() const { return m_codigo; }
    QString nomeEscolhido() const { return m_nome; }

    DbGrid* grade() const { return m_grade; }
    Dataset* tabelaBanco() const { return m_banco; }

    // Opens BANCO (when it is not open yet); done whenever the picker is shown or activated.
    void formActivate();

    // Shows a new picker modally; true when a bank was chosen in it.
    static bool escolhe(QWidget* parent, int* codigo = nullptr, QString* nome = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void DBGrid1DblClick(const QModelIndex& index);

    Dataset* m_banco = nullptr;
    DbGrid* m_grade = nullptr;
    bool m_escolheu = false;
    bool m_tentouAbrir = false;
    int m_codigo = 0;
    QString m_nome;
};

} // namespace quintara
