#pragma once
// The cheque reader: takes the CMC-7 band from the reader on a serial port,
// or typed (or sent by a reader that types, on USB), checks it and keeps its
// fields for the cheque form, which opens this form with F5.

#include "base/ui/Form.h"
#include "portfolio/BandaCMC7.h"

#include <QByteArray>
#include <deque>
#include <memory>

namespace Ui {
class TFrLeitor;
}
class QSerialPort;

class TFrLeitor : public Form {
    Q_OBJECT
public:
    explicit TFrLeitor(QWidget* parent = nullptr);
    ~TFrLeitor() override;

    // The fields of the band accepted last (FCMC7, FBanco, FAgencia, ...);
    // cleared at every attempt. Tag 1 on closing says one was accepted.
    BandaCMC7::CamposCMC7 Banda;

    void BuOkClick();
    void BuFecharClick();
    void BuConfigClick();
    void EdCodBarrasExit();

    // Sets the port up from the settings ("Leitor"): opens it for "COM" with
    // a port named, reports a port it cannot set up.
    void ConfiguraPorta();

    // A chunk of characters from the port. While a box of this form is open
    // the chunks wait and are handled, in order, once it has closed.
    void receber(const QByteArray& pedaco);

    // the receive buffer and the chunks waiting (for tests)
    const QByteArray& conteudoBuffer() const { return buffer_.conteudo(); }
    qsizetype caracteresEmEspera() const { return tamanhoFila_; }

    // chunks kept while a box is open: at most this many characters in all
    static constexpr qsizetype LimiteFila = 4096;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void VaComm1RxChar();
    void aceitar();
    void processarFila();

    std::unique_ptr<Ui::TFrLeitor> ui_;
    QSerialPort* VaComm1;
    BandaCMC7::BufferLeitor buffer_;
    std::deque<QByteArray> fila_;
    qsizetype tamanhoFila_ = 0;
    bool ocupado_ = false;    // a box or the settings form is open
    bool drenando_ = false;
    int geracao_ = 0;         // counts the set-ups and closings of the port
};
