// Entry point of the countersteer program.
int main() { return 0; }
