#pragma once
#include <QString>

namespace quintara {

// The user's or office's identification, printed in report headers, set as the author of exported PDF files
// and used as the beneficiary of bank slips.
struct DadosUsuario {
    QString nome;
    QString endereco;
    QString bairro;
    QString cidade;
    QString estado;
    QString cep;
    QString email;
};

} // namespace quintara
