// Resources: the artwork is compiled into this library by the build (see CMakeLists.txt).
namespace Vexlo::Resources {
int artworkVersion() { return 1; }
} // namespace Vexlo::Resources
