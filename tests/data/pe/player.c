/* Stands in for the player program: a 32-bit Windows program that carries icon resources. */
int main(void)
{
    return 0;
}
