// A layer with no sources yet still forms a library.
static int murkleEmptyLayer [[maybe_unused]] = 0;
