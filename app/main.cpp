// Entry point. The application shell is not built yet: the program reports its
// version and exits cleanly.
#include <cstdio>

int main()
{
    std::printf("Tirvonote v2.0.24\n");
    return 0;
}
