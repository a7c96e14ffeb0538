#pragma once
#include <QStringList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace quintara {
class Dataset;
class DbCheckBox;
class DbComboBox;
class DbDateEdit;
class DbGrid;
class DbLineEdit;
class DbRadioGroup;
class RegistroBase;

// What an entry editor shows; the civil register uses every part, the module registers switch parts off.
struct OpcoesEditorParcela {
    bool mostraTipo = true;
    QString tituloTipo = QStringLiteral(" Tipo da parcela ");
    QStringList itensTipo = {QStringLiteral("Principal"), QStringLiteral("Custas"), QStringLiteral("Deduções")};
    QStringList valoresTipo = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    // Picking "Custas" (value "2") turns the interest flag off and locks its box; the other kinds turn it on.
    bool regraCustas = true;
    bool mostraCondicoes = true;
    QString rotuloJuros = QStringLiteral("Calcular Juros");
    QString rotuloCorrecao = QStringLiteral("Calcular Correção");
    // true: the group "Configuração dos Juros" (interest date, SELIC box, interest name), shown while the
    // interest flag is on. false: only an interest-date box, enabled while the flag is on.
    bool grupoJuros = true;
    // Without the conditions box: the interest-date box is still shown, beside the value, where it is used.
    bool mostraDataJuros = false;
    QString rotuloHistorico = QStringLiteral("Historico");
    bool botaoGerarParcelas = true;

    // The plain editor of the benefit and condominium registers: no kind, no court-costs rule, no conditions box;
    // the interest-date box shown on its own.
    static OpcoesEditorParcela simples(bool botaoGerarParcelas);
};

// Amounts in the entry grids of the registers: "1.234,56", blank when the field is empty.
QString ValorGradeReais(const QVariant& valor);

// The edit area of one entry ("parcela") of a case register, bound to the register's entry table.
class EditorParcela : public QWidget {
    Q_OBJECT
public:
    EditorParcela(RegistroBase* registro, Dataset* parcelas, const OpcoesEditorParcela& opcoes = {},
                  QWidget* parent = nullptr);

    DbRadioGroup* RadioGroupTipo = nullptr;
    DbDateEdit* EditDataInicial = nullptr;
    QLabel* LabelMoeda = nullptr;
    DbLineEdit* EditValor = nullptr;
    DbLineEdit* EditHistorico = nullptr;
    QGroupBox* GroupBoxCondicoes = nullptr;
    DbCheckBox* CheckBoxJuros = nullptr;
    DbCheckBox* CheckBoxCorrecao = nullptr;
    QGroupBox* GroupBoxJuros = nullptr;       // only with grupoJuros
    DbDateEdit* EditDataJuros = nullptr;
    DbCheckBox* SelicCheckBox = nullptr;      // only with grupoJuros
    DbComboBox* ComboBoxNomeJuro = nullptr;   // only with grupoJuros
    QPushButton* BtnGerarParcelas = nullptr;  // only with botaoGerarParcelas

Q_SIGNALS:
    void gerarParcelas();

private:
    void tipoEscolhido(int indice);
    void dadosMudaram();

    RegistroBase* m_registro;
    Dataset* m_ds;
    OpcoesEditorParcela m_op;
    bool m_jurosTravado = false;   // set by "Custas", cleared by the other kinds
};

// The purge page: date, percentage under the currency label, the explanation button and text, the grid.
class PaginaExpurgos : public QWidget {
    Q_OBJECT
public:
    PaginaExpurgos(RegistroBase* registro, Dataset* expurgos, const QString& rotuloValor = QStringLiteral("Valor"),
                   const QString& tituloData = QStringLiteral("DataInicial"),
                   const QString& tituloValor = QStringLiteral("Valor"), QWidget* parent = nullptr);

    static QStringList textoExpurgos();
    static QString explicacao();

    DbDateEdit* EditDataExpurgos = nullptr;
    QLabel* LabelMoedaExpurgos = nullptr;
    DbLineEdit* EditValorExpourgos = nullptr;
    QToolButton* BotaoExplicaExpurgo = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    DbGrid* GridExpurgos = nullptr;
};

} // namespace quintara
