#pragma once
// The numbered steps that bring the database file from its base tables to the
// current layout. The number of the last step that completed is kept in the
// settings file (section "Config", key "Atualizacao").

#include <vector>

#include <functional>

// Runs, in order, every step whose number is greater than Versao. Each step
// runs in one transaction and its number is stored after the commit. A step
// whose guarded statement finds its change there already (the table or column
// exists) ends without storing its number; any other error undoes the step and
// raises a DbError naming it, and no later step runs.
void AtualizaBanco(int Versao);

// What the main window calls: the stored number (0 when missing or not a
// number), or 0 when Forcar (after a restore); then reads Config again.
void AtualizarBd(bool Forcar);

// One step as the update runs it (its own transaction, its number stored).
void ExecutaPasso(int numero);

// For tests: called before each step and after its guarded statement, inside
// its transaction; an exception thrown there fails the step.
enum class MomentoPasso { Antes, DepoisDoProtegido };
void ObservaPassos(std::function<void(int numero, MomentoPasso momento)> observador);

// The steps in the order they run.
struct PassoAtualizacao {
    int numero;
    void (*rotina)();
};
const std::vector<PassoAtualizacao>& PassosAtualizacao();

// One routine per step; each marks its step done when it completes.
void AtualizaVersao1();
void AtualizaVersao2();
void AtualizaVersao3();
void AtualizaVersao4();
void AtualizaVersao5();
void AtualizaVersao6();
void AtualizaVersao7();
void AtualizaVersao8();
void AtualizaVersao10();
void AtualizaVersao11();
void AtualizaVersao12();
void AtualizaVersao13();
void AtualizaVersao14();
void AtualizaVersao15();
void AtualizaVersao16();
void AtualizaVersao17();
void AtualizaVersao18();
void AtualizaVersao19();
void AtualizaVersao20();
void AtualizaVersao21();
void AtualizaVersao22();
void AtualizaVersao23();
void AtualizaVersao24();
void AtualizaVersao27();
void AtualizaVersao28();
void AtualizaVersao29();
void AtualizaVersao30();
void AtualizaVersao31();
void AtualizaVersao32();
void AtualizaVersao33();
void AtualizaVersao34();
void AtualizaVersao35();
void AtualizaVersao36();
void AtualizaVersao37();
void AtualizaVersao38();
void AtualizaVersao39();
void AtualizaVersao40();
void AtualizaVersao41();
void AtualizaVersao42();
void AtualizaVersao43();
void AtualizaVersao44();
void AtualizaVersao45();
void AtualizaVersao46();
void AtualizaVersao47();
void AtualizaVersao48();
void AtualizaVersao49();
void AtualizaVersao50();
void AtualizaVersao51();
void AtualizaVersao52();
void AtualizaVersao53();
void AtualizaVersao54();
void AtualizaVersao55();
void AtualizaVersao56();
void AtualizaVersao57();
void AtualizaVersao58();
void AtualizaVersao59();
void AtualizaVersao60();
void AtualizaVersao61();
void AtualizaVersao62();
void AtualizaVersao63();
void AtualizaVersao64();
void AtualizaVersao65();
void AtualizaVersao66();
void AtualizaVersao67();
void AtualizaVersao68();
void AtualizaVersao69();
void AtualizaVersao70();
void AtualizaVersao71();
void AtualizaVersao72();
void AtualizaVersao73();
void AtualizaVersao74();
void AtualizaVersao75();
void AtualizaVersao76();
void AtualizaVersao77();
void AtualizaVersao78();
void AtualizaVersao79();
void AtualizaVersao80();
void AtualizaVersao81();
void AtualizaVersao82();
void AtualizaVersao83();
void AtualizaVersao84();
void AtualizaVersao85();
void AtualizaVersao86();
void AtualizaVersao87();
void AtualizaVersao88();
void AtualizaVersao89();
void AtualizaVersao90();
void AtualizaVersao91();
void AtualizaVersao92();
void AtualizaVersao93();
void AtualizaVersao94();
void AtualizaVersao95();
void AtualizaVersao96();
void AtualizaVersao97();
void AtualizaVersao98();
void AtualizaVersao99();
void AtualizaVersao100();
void AtualizaVersao101();
void AtualizaVersao102();
void AtualizaVersao103();
void AtualizaVersao104();
void AtualizaVersao105();
void AtualizaVersao106();
void AtualizaVersao107();
void AtualizaVersao108();
