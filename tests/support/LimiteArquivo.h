#pragma once
// Runs some code in a child process under a file-size limit (RLIMIT_FSIZE), with
// SIGXFSZ ignored (a write past the limit fails with EFBIG) or not (the signal
// kills the child). The child's exit code is what the code returns.

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace LimiteArquivo {

struct Fim {
    bool saiu = false;      // ended by itself, with `codigo`
    int codigo = -1;
    bool morto = false;     // killed by SIGXFSZ
};

inline Fim rodar(rlim_t limite, bool ignorarSinal, const std::function<int()>& corpo)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, ignorarSinal ? SIG_IGN : SIG_DFL);
        struct rlimit rl { limite, limite };
        setrlimit(RLIMIT_FSIZE, &rl);
        int rc = 99;
        try {
            rc = corpo();
        } catch (...) {
            rc = 98;
        }
        _exit(rc);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Fim f;
    f.saiu = WIFEXITED(status);
    f.codigo = f.saiu ? WEXITSTATUS(status) : -1;
    f.morto = WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    return f;
}

// The same limit in this process while the object lives, with SIGXFSZ ignored
// (only the soft limit is lowered, so it can be raised back).
class NesteProcesso {
public:
    explicit NesteProcesso(rlim_t limite) : sinal_(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &antes_);
        rlimit curto = antes_;
        curto.rlim_cur = limite;
        ok_ = setrlimit(RLIMIT_FSIZE, &curto) == 0;
    }
    ~NesteProcesso()
    {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, sinal_);
    }
    NesteProcesso(const NesteProcesso&) = delete;
    NesteProcesso& operator=(const NesteProcesso&) = delete;
    bool ok() const { return ok_; }

private:
    void (*sinal_)(int);
    rlimit antes_{};
    bool ok_ = false;
};

} // namespace LimiteArquivo
