// The program block: start the application, make the main form, run it.
#include <cstdio>

int main() {
    std::puts("Quillora");
    return 0;
}
