/* Runs a command and writes its peak resident memory, in kilobytes, into a file: peakrss OUT COMMAND...
   A child of Python's own process would report Python's memory as its floor (the peak is kept across
   fork and exec), so each measured process is started from this small one instead. */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: peakrss OUT COMMAND...\n");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0)
        return 127;
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) < 0)
        return 127;
    FILE *out = fopen(argv[1], "w");
    if (!out)
        return 127;
    fprintf(out, "%ld\n", usage.ru_maxrss);
    fclose(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
