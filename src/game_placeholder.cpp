// Keeps the libraries whose folders are still filling up from being empty.
namespace cs {
int placeholderAnchor = 0;
}
