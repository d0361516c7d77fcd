function init() {
    name_Id.text = LibNrvWorkerApi.getHelpDeskName();
    phone_Id.text = LibNrvWorkerApi.getHelpDeskPhone();
    email_Id.text = LibNrvWorkerApi.getHelpDeskEmail();
    im_Id.text = LibNrvWorkerApi.getHelpDeskIM();
    url_Id.text = LibNrvWorkerApi.getHelpDeskUrl();
    message_Id.text = LibNrvWorkerApi.getHelpDeskMessage();
}
