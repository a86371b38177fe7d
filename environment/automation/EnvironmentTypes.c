/* The environment type library's identifiers live in the generated quillonenv_i.c. */
