/* A disk that fails under a child process of the tests, loaded with
 * LD_PRELOAD (tests/support/guastiio.h runs the child): the calls below fail
 * with EIO on the files whose path holds ZOQ_GUASTO_FILE, for the operation
 * ZOQ_GUASTO names:
 *
 *   write  write, pwrite and writev (also the kernel's copy into the file)
 *   fsync  fsync and fdatasync
 *   close  close (the file is closed all the same, as the kernel does)
 *   read   read and pread
 *   pausa  write and pwrite wait, as on a disk that does not answer, until
 *          the file ZOQ_GUASTO_VIA exists, then write; the first one that
 *          waits makes the file ZOQ_GUASTO_FERMO, so the test knows.
 *   nosync fsync and fdatasync fail with EINVAL, as on a file system that
 *          cannot sync at all.
 *
 * A ZOQ_GUASTO_FILE that ends with "$" names the end of the path only (a
 * folder, and not the files in it).
 * Every other call, and every other file, goes to the C library. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

static const char* guasto(void) {
    const char* g = getenv("ZOQ_GUASTO");
    return g ? g : "";
}

/* The fd names a file whose path holds ZOQ_GUASTO_FILE. */
static int colpito(int fd, const char* operazione) {
    const char* file = getenv("ZOQ_GUASTO_FILE");
    if (!file || !*file || strcmp(guasto(), operazione) != 0) return 0;
    char proc[64], percorso[PATH_MAX];
    snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(proc, percorso, sizeof percorso - 1);
    if (n <= 0) return 0;
    percorso[n] = '\0';
    const size_t lf = strlen(file);
    if (file[lf - 1] == '$') {
        const size_t lp = strlen(percorso);
        return lp >= lf - 1 && strncmp(percorso + lp - (lf - 1), file, lf - 1) == 0;
    }
    return strstr(percorso, file) != NULL;
}

#define VERO(tipo, nome) ((tipo)dlsym(RTLD_NEXT, nome))

static void attendi(int fd) {
    if (!colpito(fd, "pausa")) return;
    const char* via = getenv("ZOQ_GUASTO_VIA");
    const char* fermo = getenv("ZOQ_GUASTO_FERMO");
    if (fermo) {
        int (*apri)(const char*, int, ...) = VERO(int (*)(const char*, int, ...), "open");
        int (*chiudi)(int) = VERO(int (*)(int), "close");
        const int f = apri(fermo, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (f >= 0) chiudi(f);
    }
    struct stat st;
    const struct timespec passo = {0, 10 * 1000 * 1000};
    while (via && stat(via, &st) != 0) nanosleep(&passo, NULL);
}

ssize_t write(int fd, const void* b, size_t n) {
    attendi(fd);
    if (colpito(fd, "write")) {
        errno = EIO;
        return -1;
    }
    return VERO(ssize_t (*)(int, const void*, size_t), "write")(fd, b, n);
}

ssize_t pwrite(int fd, const void* b, size_t n, off_t o) {
    attendi(fd);
    if (colpito(fd, "write")) {
        errno = EIO;
        return -1;
    }
    return VERO(ssize_t (*)(int, const void*, size_t, off_t), "pwrite")(fd, b, n, o);
}

ssize_t pwrite64(int fd, const void* b, size_t n, off64_t o) {
    attendi(fd);
    if (colpito(fd, "write")) {
        errno = EIO;
        return -1;
    }
    return VERO(ssize_t (*)(int, const void*, size_t, off64_t), "pwrite64")(fd, b, n, o);
}

ssize_t writev(int fd, const struct iovec* v, int n) {
    attendi(fd);
    if (colpito(fd, "write")) {
        errno = EIO;
        return -1;
    }
    return VERO(ssize_t (*)(int, const struct iovec*, int), "writev")(fd, v, n);
}

ssize_t copy_file_range(int da, off64_t* oda, int a, off64_t* oa, size_t n, unsigned f) {
    attendi(a);
    if (colpito(a, "write") || colpito(da, "read")) {
        errno = EIO;
        return -1;
    }
    return VERO(ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned),
                "copy_file_range")(da, oda, a, oa, n, f);
}

int fsync(int fd) {
    if (colpito(fd, "fsync")) {
        errno = EIO;
        return -1;
    }
    if (colpito(fd, "nosync")) {
        errno = EINVAL;
        return -1;
    }
    return VERO(int (*)(int), "fsync")(fd);
}

int fdatasync(int fd) {
    if (colpito(fd, "fsync")) {
        errno = EIO;
        return -1;
    }
    if (colpito(fd, "nosync")) {
        errno = EINVAL;
        return -1;
    }
    return VERO(int (*)(int), "fdatasync")(fd);
}

int close(int fd) {
    const int fallisce = colpito(fd, "close");
    const int r = VERO(int (*)(int), "close")(fd);
    if (fallisce && r == 0) {
        errno = EIO;
        return -1;
    }
    return r;
}

ssize_t read(int fd, void* b, size_t n) {
    if (colpito(fd, "read")) {
        errno = EIO;
        return -1;
    }
    return VERO(ssize_t (*)(int, void*, size_t), "read")(fd, b, n);
}

ssize_t pread(int fd, void* b, size_t n, off_t o) {
    if (colpito(fd, "read")) {
        errno = EIO;
        return -1;
    }
    return VERO(ssize_t (*)(int, void*, size_t, off_t), "pread")(fd, b, n, o);
}

ssize_t pread64(int fd, void* b, size_t n, off64_t o) {
    if (colpito(fd, "read")) {
        errno = EIO;
        return -1;
    }
    return VERO(ssize_t (*)(int, void*, size_t, off64_t), "pread64")(fd, b, n, o);
}
