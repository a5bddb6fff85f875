// A layer's link check: the layer's whole library linked against the layers under it only
// (cmake/Layers.cmake). It is built, never run.
int main() {
    return 0;
}
