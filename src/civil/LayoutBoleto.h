#pragma once
#include "BoletoBancario.h"
#include "report/Relatorio.h"

#include <QDate>
#include <QImage>
#include <QStringList>

namespace quintara {

// What a printed bank slip shows: the numbers of the title and the people on it.
struct DadosBoleto {
    BoletoBancario::Resultado numeros;
    int banco = 0;
    QString nomeBanco;
    QImage logo;   // null: the bank's name is printed instead
    QString localPagamento = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    QString especieDocumento = QStringLiteral("DM");
    QString aceite = QStringLiteral("N");
    QDate vencimento;
    QDate dataDocumento;
    QDate dataProcessamento;
    QString numeroDocumento;
    qint64 centavos = 0;
    QStringList instrucoes;

    QString cedenteNome, cedenteCpfCnpj, cedenteEndereco, cedenteBairro, cedenteCep, cedenteCidade, cedenteEstado,
        cedenteEmail;
    QString sacadoNome, sacadoCpfCnpj, sacadoEndereco, sacadoBairro, sacadoCep, sacadoCidade, sacadoEstado;
};

namespace LayoutBoleto {
// The Interleaved 2 of 5 bar code of the 44 digits, one pixel per narrow bar, without text.
// A null image and a message in `erro` when it cannot be made.
QImage imagemCodigoBarras(const QString& codigo44, QString* erro = nullptr);
// The bank's logo: "<pasta>/<3-digit code>.bmp" (null when absent).
QImage logoBanco(const QString& pastaImagens, int banco);
// The slip on one A4 page: the payer's receipt above the cut line, the clearing slip (ficha de compensação) with
// the bar code below it. Texts are named objects (LinhaDigitavel, NossoNumero, Vencimento...) and the bar code is
// the image named CodigoBarras.
Relatorio monta(const DadosBoleto& dados, const QImage& codigoBarras);
} // namespace LayoutBoleto

} // namespace quintara
