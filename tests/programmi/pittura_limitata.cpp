// A start of the program's painting under a limit of the address space, for
// the startup tests: the limit (MB, the first argument) is set, then the
// process's heap and thread policy as the program sets it
// (ImpostaAllocatore), then 32 threads that each take memory at once (each
// may be given a malloc arena of its own, as the program's threads are),
// then a window of 1600 x 1000 with a progress bar painted into a picture,
// and a picture of that size converted and scaled. Prints "dipinto" and ends
// with 0 once all is painted; a paint that waits for ever never ends.
#include <pthread.h>
#include <sys/resource.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "startup/Allocatore.h"

namespace {

pthread_barrier_t barriera;

void* Prendi(void*) {
    void* p = std::malloc(256);
    pthread_barrier_wait(&barriera);
    std::free(p);
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const rlim_t limite = rlim_t(std::atoll(argv[1])) * 1024 * 1024;
    const struct rlimit r { limite, limite };
    if (setrlimit(RLIMIT_AS, &r) != 0) return 2;
    ImpostaAllocatore();

    constexpr int kThread = 32;
    pthread_barrier_init(&barriera, nullptr, kThread);
    pthread_attr_t attributi;
    pthread_attr_init(&attributi);
    pthread_attr_setstacksize(&attributi, 64 * 1024);
    pthread_t t[kThread];
    for (pthread_t& x : t)
        if (pthread_create(&x, &attributi, Prendi, nullptr) != 0) return 3;
    for (pthread_t& x : t) pthread_join(x, nullptr);

    QApplication app(argc, argv);
    QWidget w;
    w.resize(1600, 1000);
    auto* l = new QVBoxLayout(&w);
    auto* barra = new QProgressBar(&w);
    barra->setMinimumHeight(900);
    barra->setValue(40);
    l->addWidget(barra);
    const QImage quadro = w.grab().toImage();
    const QImage convertito = quadro.convertToFormat(QImage::Format_RGB888);
    const QImage scalato =
        convertito.scaled(800, 500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::printf("dipinto %d\n", int(!quadro.isNull() && !scalato.isNull()));
    return 0;
}
