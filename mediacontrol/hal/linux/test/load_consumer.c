/* A library that uses both media libraries and the outside symbols, as the pipeline control
 * service does: loading it binds them to each other. */
int MailBoxInit(int isp_id);
void os_usleep(unsigned int us);
int load_consumer_init(int isp_id);
int load_consumer_init(int isp_id) {
    os_usleep(0);
    return MailBoxInit(isp_id);
}
