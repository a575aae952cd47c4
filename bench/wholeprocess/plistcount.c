/* The parse-only peer of `quillmere-cli plist FILE --count`: libplist reads the whole file, parses it
   and prints its root's entry count, as that command does. */
#include <plist/plist.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: plistcount FILE\n");
        return 2;
    }
    FILE *file = fopen(argv[1], "rb");
    if (!file)
        return 1;
    fseek(file, 0, SEEK_END);
    const long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    char *bytes = malloc(size > 0 ? size : 1);
    if (!bytes || fread(bytes, 1, size, file) != (size_t)size)
        return 1;
    fclose(file);
    plist_t root = NULL;
    if (plist_is_binary(bytes, size))
        plist_from_bin(bytes, size, &root);
    else
        plist_from_xml(bytes, size, &root);
    if (!root)
        return 1;
    switch (plist_get_node_type(root)) {
    case PLIST_DICT:
        printf("%u\n", plist_dict_get_size(root));
        break;
    case PLIST_ARRAY:
        printf("%u\n", plist_array_get_size(root));
        break;
    default:
        printf("1\n");
    }
    plist_free(root);
    free(bytes);
    return 0;
}
